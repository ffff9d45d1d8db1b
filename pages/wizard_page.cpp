#include "pages/wizard_page.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "flow/confirm_exit.h"
#include "pages/page_art.h"

namespace sweepkin {
namespace {

constexpr QSize kClientArea(472, 293);

// A single fixed border with the system menu and the minimise box.
Qt::WindowFlags PageWindowFlags(MaximiseBox maximiseBox) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (maximiseBox == MaximiseBox::With) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

WizardPage::WizardPage(PageId id, const PageContext& context, MaximiseBox maximiseBox)
    : QWidget(nullptr, PageWindowFlags(maximiseBox)),
      id_(id),
      flow_(context.flow),
      boxes_(context.boxes) {
    setFont(PageFont());
    setWindowIcon(ProgramIcon());
    flow_.Attach(id_, *this);
}

void WizardPage::SetUpPage(QLabel* picture, QPushButton* defaultButton, QPushButton* cancelButton) {
    setFixedSize(kClientArea);
    if (picture != nullptr) {
        picture->setPixmap(WizardPicture());
        if (picture->toolTip().isEmpty()) picture->setToolTip(CopyrightNotice());
        // Qt has no role that a screen reader skips: the name says the picture is only
        // decoration, and the notice in its hint is its description.
        picture->setAccessibleName(
            QCoreApplication::translate("WizardPage", "Sweepkin's picture (decoration)"));
    }
    cancelButton_ = cancelButton;
    // A focused button takes Enter itself, as on the platform the pages were drawn
    // for; elsewhere Enter goes to the default button.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(true);
    SetDefaultButton(defaultButton);
}

void WizardPage::SetDefaultButton(QPushButton* button) {
    if (defaultButton_ != nullptr) defaultButton_->setDefault(false);
    defaultButton_ = button;
    if (defaultButton_ != nullptr) defaultButton_->setDefault(true);
}

void WizardPage::Show() {
    if (released_) return;
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    Guarded([this] { OnShow(); });
    // The show handler may have released its own page (the skipped welcome page).
    if (released_) return;
    if (!placed_) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void WizardPage::Hide() {
    hide();
}

void WizardPage::Release() {
    if (released_) return;
    released_ = true;
    hide();
    emit Released();
    deleteLater();
}

bool WizardPage::Visible() const {
    return isVisible();
}

void WizardPage::keyPressEvent(QKeyEvent* event) {
    QPushButton* target = nullptr;
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            target = defaultButton_;
        else if (event->key() == Qt::Key_Escape)
            target = cancelButton_;
    }
    if (target != nullptr && target->isVisible() && target->isEnabled()) {
        event->accept();
        target->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool WizardPage::MayClose() {
    return ConfirmExit(boxes_, flow_.App());
}

void WizardPage::closeEvent(QCloseEvent* event) {
    if (MayClose())
        event->accept();
    else
        event->ignore();
}

}  // namespace sweepkin
