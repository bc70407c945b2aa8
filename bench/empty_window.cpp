// The yardstick of the start-window benchmark: an empty Qt window of the start window's size (its
// 743 x 556 client area under a 19-pixel menu bar, as the reference display shows it). With
// --label it holds one label of Latin and Tamil text in the start window's font instead: the least
// a window that shows text starts with (fontconfig's configuration, the font list, a font and its
// Tamil fallback, shaping and drawing).
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(743, 575);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        QFont arial(QStringLiteral("Arial"));
        arial.setStyleHint(QFont::SansSerif);
        arial.setPointSizeF(9);
        auto* label = new QLabel(
            QString::fromUtf8("Love . \u0B85\u0BA9\u0BCD\u0BAA\u0BC7 \u0B9A\u0BBF\u0BB5\u0BAE\u0BCD"),
            &window);
        label->setFont(arial);
        label->setGeometry(8, 523, 727, 25);
    }
    window.show();
    return QApplication::exec();
}
