// The yardstick of the start-window benchmark: an empty Qt window of the start window's size (its
// 743 x 556 client area under a 19-pixel menu bar, as the reference display shows it).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(743, 575);
    window.show();
    return QApplication::exec();
}
