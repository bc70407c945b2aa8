// The typing main window's hotkey boxes, as the global hotkey's logic (MainHotkey) reads and sets
// them, and the two boxes' clicks.
#include "typing/ui/typing_main_window.h"

#include "platform/qt/qt_text.h"
#include "winkit/form_controls.h"

#include <QTextBlock>
#include <QTextCursor>

namespace kv::typing {

using platform::toQ;

// Does nothing while the box is tagged to ignore, and writes the setting only when
// extraKeysBoxClicked returns true.
void BelovedMirel::chbAplusHkeys_Click() {
    if (isTaggedIgnore(chbAplusHkeys)) return;
    if (hotkey.extraKeysBoxClicked()) WriteMainSetting(u"Include Hotkeys");
}

// Registering comes first, so the "Present Hotkey" value written is the hotkey text as it stands
// after registration.
void BelovedMirel::cmdSetHotkey_Click() {
    hotkey.RegisterMainHotkey();
    WriteMainSetting(u"Present Hotkey");
}

bool BelovedMirel::modifierTicked(int box) const {
    return checkValue(chbHotkey[std::size_t(box)]) == 1;
}

void BelovedMirel::setModifierQuietly(int box, bool ticked) {
    SetCheckSilently(chbHotkey[std::size_t(box)], ticked ? 1 : 0);
}

int BelovedMirel::keyCount() const {
    return cmbHotkeys->count();
}

Text BelovedMirel::keyText(int index) const {
    return cmbHotkeys->itemText(index).toStdU16String();
}

// The key code is kept in the item's data as an unsigned number and is narrowed back to 16 bits
// here.
std::uint16_t BelovedMirel::keyCode(int index) const {
    return std::uint16_t(cmbHotkeys->itemData(index).toUInt());
}

int BelovedMirel::selectedKey() const {
    return cmbHotkeys->currentIndex();
}

void BelovedMirel::selectKeyQuietly(int index) {
    ComboSetCurSel(cmbHotkeys, index);
}

void BelovedMirel::addKey(const HotkeyKey& key) {
    cmbHotkeys->addItem(toQ(key.text), QVariant(uint(key.code)));
}

void BelovedMirel::removeLastKey() {
    cmbHotkeys->removeItem(cmbHotkeys->count() - 1);
}

bool BelovedMirel::extraKeysTicked() const {
    return checkValue(chbAplusHkeys) == 1;
}

void BelovedMirel::tickExtraKeysQuietly() {
    SetCheckSilently(chbAplusHkeys, 1);
}

// Shows the text centred. When it holds a CR, everything after the first CR is also made bold at
// 16 points, so in "Ctrl + Alt\rF9" only "F9" is enlarged.
void BelovedMirel::showPresentHotkey(TextView text) {
    rtbPresentHotkey->setPlainText(toQ(text));
    QTextCursor all(rtbPresentHotkey->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
    // Without a CR the whole text keeps the plain centred format.
    const auto cr = text.find(u'\r');
    if (cr == TextView::npos) return;
    QTextCursor tail(rtbPresentHotkey->document());
    tail.setPosition(int(cr) + 1);
    tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    QTextCharFormat big;
    big.setFontWeight(QFont::Bold);
    big.setFontPointSize(16);
    tail.mergeCharFormat(big);
}

} // namespace kv::typing
