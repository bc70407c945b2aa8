// The finalizer window's load, which typing-main's start makes, with a finalized LFK list of N lines:
// the shipped 16 repeated, so that the first load drops every line after the first 16 (a key it has
// taken already). Its cost must grow with N, not with N squared: the lines read a second
// ("items_per_second") stay about level from 256 to 4,096 lines, and the fitted order is N.
#include "base/text.h"
#include "core/app_paths.h"
#include "core/data_folders.h"
#include "lfk/ui/finalizer_window.h"
#include "support/build_paths.h"
#include "winkit/forms.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const ListFile = "Dored Edivuv Edori/inps/Settings-Lfks-Finalized.txt";

// A program folder with a copy of the shipped data folder, removed at the end.
class ProgramFolderCopy {
  public:
    ProgramFolderCopy()
        : root_(fs::temp_directory_path() / ("kavirel-lfk-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(root_ / "Rizu");
        fs::copy(kv::test::sourceDir() / "data/Rizu/Dored Edivuv Edori", root_ / "Rizu/Dored Edivuv Edori",
                 fs::copy_options::recursive);
        kv::setProgramFolder(kv::fromUtf8(root_.string()));
        kv::SetTypingDataFolders();
    }
    ~ProgramFolderCopy() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path list() const { return root_ / "Rizu" / ListFile; }

  private:
    fs::path root_;
};

// The shipped list's LFK lines repeated to `lines`, its count the number of lines, as UTF-16LE with
// a byte-order mark.
void writeRepeatedList(const fs::path& shipped, const fs::path& to, int lines) {
    std::ifstream in(shipped, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    kv::Text text;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += char16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
    const kv::Text lfkLines = text.substr(0, text.rfind(u"\r\n") + 2);
    kv::Text list;
    const std::size_t perCopy = std::size_t(std::count(lfkLines.begin(), lfkLines.end(), u'\n'));
    for (int n = 0; n < lines; n += int(perCopy))
        list += lfkLines;
    list += kv::numberText(lines);
    std::string out = "\xFF\xFE";
    for (char16_t c : list) {
        out += char(c & 0xFF);
        out += char(c >> 8);
    }
    std::ofstream(to, std::ios::binary | std::ios::trunc).write(out.data(), std::streamsize(out.size()));
}

void BM_FinalizerLoadsARepeatedList(benchmark::State& state) {
    const int lines = int(state.range(0));
    ProgramFolderCopy folder;
    writeRepeatedList(kv::test::sourceDir() / "data/Rizu" / ListFile, folder.list(), lines);
    for (auto _ : state) {
        kv::lfk::koAllXmls& w = kv::forms::instance<kv::lfk::koAllXmls>();
        benchmark::DoNotOptimize(w.flx1->Rows());
        state.PauseTiming();
        kv::forms::unload<kv::lfk::koAllXmls>();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * lines);
    state.SetComplexityN(lines);
}
BENCHMARK(BM_FinalizerLoadsARepeatedList)
    ->Arg(16)
    ->Arg(256)
    ->Arg(1024)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
