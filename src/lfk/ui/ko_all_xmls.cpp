#include "lfk/ui/ko_all_xmls.h"

#include "base/failure.h"
#include "core/list_search.h"
#include "core/ui/forms.h"
#include "platform/qt/qt_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv::lfk {

namespace {

const char16_t* const ColumnHeaders[MasterListColumns] = {
    u"No.",     u"Language", u"Font Encoding", u"Keyboard Layout", u"Move To", u"Top?",
    u"Bottom?", u"Up",       u"Down",          u"HotKey",          u"HotKey",  u"HELP"};

} // namespace

koAllXmls::koAllXmls() {
    setWindowTitle(QStringLiteral("LFK (Language + Font + Keyboard) Settings (and) Finalizer"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* choices = new QHBoxLayout();
    cbxUpto = new QComboBox(central);
    cbxUpto->setObjectName(QStringLiteral("cbxUpto"));
    cbxGoTo = new QComboBox(central);
    cbxGoTo->setObjectName(QStringLiteral("cbxGoTo"));
    choices->addWidget(new QLabel(QStringLiteral("Show Upto"), central));
    choices->addWidget(cbxUpto);
    choices->addWidget(new QLabel(QStringLiteral("Go To LFK"), central));
    choices->addWidget(cbxGoTo);
    choices->addStretch();
    layout->addLayout(choices);
    flx1 = new widgets::FlexGrid(central);
    flx1->setObjectName(QStringLiteral("flx1"));
    layout->addWidget(flx1);
    setCentralWidget(central);

    grid_ = std::make_unique<FlexLfkGrid>(*flx1);
    upto_ = std::make_unique<ComboLfkCombo>(*cbxUpto);
    goTo_ = std::make_unique<ComboLfkCombo>(*cbxGoTo);
    list_ = std::make_unique<LfkMasterList>(*grid_, *upto_, *goTo_);
}

void koAllXmls::setUpMasterListGrid() {
    flx1->setCols(MasterListColumns);
    flx1->setRows(2);
    flx1->setFixedRows(1);
    flx1->setFixedCols(0);
    for (int c = 0; c < MasterListColumns; ++c)
        flx1->setTextMatrix(0, c, ColumnHeaders[c]);
    flx1->setColComboItems(HotkeyDigitColumn, Text(HotkeyDigitItems));
    for (int c = LanguageColumn; c <= KeyboardLayoutColumn; ++c)
        flx1->setColSortArrow(c, 1);
}

void koAllXmls::load() {
    skipOnFailure([&] { setUpMasterListGrid(); });
    HotkeyDigitColumn = 10;
    list_->LoadLfkList(u"Finalized");
    // The language and other filters fill their combos here, and the language names are written
    // from the language filter, once the finalizer's filters exist.
}

Text koAllXmls::lfkOfRow(int row) const {
    return list_->rowKey(row);
}

int koAllXmls::languageIndexOfRow(int row) const {
    return findItemExact(list_->lbxLangNames, flx1->TextMatrix(row, LanguageColumn));
}

} // namespace kv::lfk
