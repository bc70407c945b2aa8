/*
 * Builds the program's application object, then runs Main under the default single-instance name.
 */
#include "app/program_main.h"
#include "platform/qt/single_instance.h"

int main(int argc, char** argv) {
    kv::ProgramApplication app(argc, argv);
    return kv::Main(kv::platform::SingleInstance::defaultServerName());
}
