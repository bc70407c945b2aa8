#include "samples/ui/words_suggestions_window.h"

#include "winkit/form_controls.h"

#include <QPalette>

namespace kv::samples {

namespace {

template <class W> W* place(W* w, int left, int top, int width, int height) {
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
    return w;
}

} // namespace

BelovedMirelLove::BelovedMirelLove()
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Words Suggestions"));
    setFixedSize(twips(6705), twips(4830));

    lbxLove = place(new QListWidget(this), 120, 120, 2250, 2790);
    lbxLove->setBackgroundRole(QPalette::Base);
    lbxLove->setForegroundRole(QPalette::Text);

    flx1 = place(new widgets::FlexGrid(this), 2505, 120, 4110, 2790);
    flx1->setCols(1);
    flx1->setFixedRows(0);
    flx1->setFixedCols(0);

    List1 = place(new QListWidget(this), 120, 3000, 4695, 1740);
    cmdLongJob[0] = place(new QPushButton(QStringLiteral("Add LongRunner"), this), 4920, 3000, 1695, 435);
    picProgress = place(new QWidget(this), 4920, 3480, 1695, 135);
    cmdLongJob[1] = place(new QPushButton(QStringLiteral("Cancel LongRunner"), this), 4920, 3720, 1695, 435);
    cmdMultipleJobs =
        place(new QPushButton(QStringLiteral("Start 4 new Threads"), this), 4920, 4320, 1695, 435);

    // No interval and never started: it never fires.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
}

} // namespace kv::samples
