// The hidden sample window "Words Suggestions". The typing main window loads it with its store
// windows; nothing shows it and none of its controls has a handler.
#pragma once

#include "widgets/flex_grid.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <array>

namespace kv::samples {

class BelovedMirelLove : public QWidget {
    Q_OBJECT
  public:
    BelovedMirelLove();
    void load() {}
    bool hidesOnClose() const { return false; }

    QListWidget* lbxLove;
    widgets::FlexGrid* flx1;
    QListWidget* List1;
    std::array<QPushButton*, 2> cmdLongJob;
    QWidget* picProgress;
    QPushButton* cmdMultipleJobs;
    QTimer* Timer1;
};

} // namespace kv::samples
