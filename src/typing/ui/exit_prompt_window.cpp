#include "typing/ui/exit_prompt_window.h"

#include "base/failure.h"
#include "settings/ui/general_settings_window.h"
#include "winkit/form_controls.h"
#include "winkit/form_setup.h"
#include "winkit/forms.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kv::typing {

frmGenInfo::frmGenInfo() {
    setWindowTitle(QStringLiteral("Exit"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(arialFont(9));
    auto* layout = new QVBoxLayout(this);
    LabelW[1] = new QLabel(
        QStringLiteral(
            "To keep typing in Tamil in ANY application, Korvel++ needs to be running in the background. "),
        this);
    LabelW[1]->setFont(arialFont(9, true));
    LabelW[0] =
        new QLabel(QStringLiteral("For this, either you need to click 'Minimize to Tray' or click 'Cancel'. "
                                  "To exit now, anyway, click 'Exit'."),
                   this);
    for (QLabel* l : {LabelW[1], LabelW[0]}) {
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    auto* buttons = new QHBoxLayout;
    const char* captions[3] = {"Exit", "Minimize to Tray", "Cancel"};
    for (std::size_t i = 0; i < cmdAction.size(); ++i) {
        // Auto-default, as a dialog's buttons are: Return presses the one with the focus, and
        // "Minimize to Tray" when the focus is on an option.
        cmdAction[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        buttons->addWidget(cmdAction[i]);
        connect(cmdAction[i], &QPushButton::clicked, this, [this, i] { cmdAction_Click(int(i)); });
    }
    cmdAction[1]->setDefault(true);
    layout->addLayout(buttons);
    fra1 = new QFrame(this);
    fra1->setFrameShape(QFrame::NoFrame);
    auto* options = new QVBoxLayout(fra1);
    optAlways[1] = new QRadioButton(
        QStringLiteral(
            " Do not show this info again.\n Always 'Minimize to Tray' when I click the Close(X) button."),
        fra1);
    optAlways[1]->setFont(arialFont(9, true));
    optAlways[0] = new QRadioButton(QStringLiteral(" Do not ahow this info again.\n Always 'Exit the "
                                                   "Application' when I click the Close(X) button."),
                                    fra1);
    options->addWidget(optAlways[1]);
    options->addWidget(optAlways[0]);
    for (std::size_t i = 0; i < optAlways.size(); ++i)
        connect(optAlways[i], &QRadioButton::clicked, this, [this, i] { optAlways_Click(int(i)); });
    layout->addWidget(fra1);
    setFixedWidth(twips(7200));
    // The wrapped labels' height at this width.
    setFixedHeight(layout->totalHeightForWidth(width()));
}

void frmGenInfo::load() {
    SetUpForm(this, false, false);
}

void frmGenInfo::askModally(QWidget* owner) {
    frmGenInfo& prompt = forms::instance<frmGenInfo>();
    prompt.setParent(owner, prompt.windowFlags());
    centreOnOwner(&prompt);
    prompt.exec();
}

void frmGenInfo::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    cmdAction[1]->setFocus();
}

void frmGenInfo::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        cmdAction_Click(2);
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmGenInfo::cmdAction_Click(int index) {
    if (index < 0 || index > 2) return;
    skipOnFailure([&] { forms::instance<BelovedMirel>().genInfo = index; });
    close();
}

void frmGenInfo::optAlways_Click(int index) {
    if (index < 0 || index > 1) return;
    koppset* settings = nullptr;
    skipOnFailure([&] { settings = &forms::instance<koppset>(); });
    if (!settings) return;
    skipOnFailure([&] { settings->WriteSettingsGeneralDirect(u"CloseButton Click", numberText(index)); });
    skipOnFailure([&] { settings->LoadSettingsGeneral(); });
}

} // namespace kv::typing
