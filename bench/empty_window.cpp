// The yardstick of the start-window benchmark: an empty Qt window of the start window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(742, 557);
    window.show();
    return QApplication::exec();
}
