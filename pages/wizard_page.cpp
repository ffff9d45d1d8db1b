#include "pages/wizard_page.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>
#include <algorithm>

#include "flow/confirm_exit.h"
#include "pages/page_art.h"

namespace sweepkin {
namespace {

constexpr QSize kClientArea(472, 293);
// Below this nothing but the button row would be left of a page.
constexpr QSize kSmallestPage(240, 120);
// Between the scrolling controls and the button row of a page smaller than drawn.
constexpr int kRowGap = 4;

// Where `framed` goes to lie inside `area`, its top left corner first where it is
// the larger.
QPoint PlaceInside(const QRect& framed, const QRect& area) {
    const int x = std::max(area.left(), std::min(framed.left(), area.right() + 1 - framed.width()));
    const int y = std::max(area.top(), std::min(framed.top(), area.bottom() + 1 - framed.height()));
    return {x, y};
}

// A single fixed border with the system menu and the minimise box.
Qt::WindowFlags PageWindowFlags(MaximiseBox maximiseBox) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (maximiseBox == MaximiseBox::With) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

void KeepOnScreen(QWidget& window) {
    const QScreen* shown = window.screen();
    if (shown == nullptr) return;
    const QRect available = shown->availableGeometry();
    const QSize frame = window.frameGeometry().size() - window.size();
    const QSize fitted = window.size().boundedTo(available.size() - frame);
    if (fitted != window.size()) window.resize(fitted);
    const QPoint place = PlaceInside(QRect(window.pos(), window.size() + frame), available);
    if (place != window.pos()) window.move(place);
}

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
        FitToScreen();
        if (const QScreen* shown = screen()) {
            const QRect available = shown->availableGeometry();
            const QRect framed(QPoint(), frameGeometry().size());
            move(PlaceInside(framed.translated(available.center() - framed.center()), available));
        }
        placed_ = true;
    }
    show();
    // Where the frame is known at once; else when the window manager has framed it.
    FitToScreen();
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, &WizardPage::FitToScreen,
                Qt::UniqueConnection);
    raise();
    activateWindow();
}

void WizardPage::FitToScreen() {
    const QScreen* shown = screen();
    if (shown == nullptr) return;
    const QRect available = shown->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    const QSize fitted = kClientArea.boundedTo(available.size() - frame).expandedTo(kSmallestPage);
    if (fitted == size()) return;
    ArrangeFor(fitted);
    setFixedSize(fitted);
    if (placed_) move(PlaceInside(QRect(pos(), fitted + frame), available));
}

void WizardPage::ArrangeFor(QSize size) {
    if (contentScroll_ == nullptr) {
        if (size == kClientArea) return;
        const auto* next =
            findChild<QPushButton*>(QStringLiteral("nextButton"), Qt::FindDirectChildrenOnly);
        const int rowTop = next != nullptr ? next->y() : kClientArea.height();
        QWidget* focused = focusWidget();
        contentScroll_ = new QScrollArea(this);
        contentScroll_->setObjectName(QStringLiteral("contentScroll"));
        contentScroll_->setFrameShape(QFrame::NoFrame);
        contentScroll_->setFocusPolicy(Qt::NoFocus);
        // Inside the page before the controls move in: they stay in its focus chain.
        auto* content = new QWidget;
        content->setFixedSize(kClientArea);
        contentScroll_->setWidget(content);
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child == contentScroll_ || child->isWindow()) continue;
            if (child->y() >= rowTop) {
                buttonRow_.emplace_back(child, child->pos());
                continue;
            }
            const bool hidden = child->isHidden();
            child->setParent(content);
            child->setVisible(!hidden);
        }
        contentScroll_->lower();
        contentScroll_->show();
        if (focused != nullptr && focused != focusWidget()) focused->setFocus(Qt::OtherFocusReason);
        // Tab brings the control it reaches into view.
        connect(qApp, &QApplication::focusChanged, contentScroll_, [this](QWidget*, QWidget* now) {
            if (now != nullptr && contentScroll_->widget()->isAncestorOf(now))
                contentScroll_->ensureWidgetVisible(now);
        });
    }
    if (size == kClientArea) {
        contentScroll_->setGeometry(QRect(QPoint(), kClientArea));
        for (const auto& [control, place] : buttonRow_) control->move(place);
        return;
    }
    int rowTop = kClientArea.height();
    int rowLeft = kClientArea.width();
    for (const auto& [control, place] : buttonRow_) {
        rowTop = std::min(rowTop, place.y());
        rowLeft = std::min(rowLeft, place.x());
    }
    const QPoint shift(std::min(kClientArea.width() - size.width(), rowLeft),
                       kClientArea.height() - size.height());
    for (const auto& [control, place] : buttonRow_) control->move(place - shift);
    contentScroll_->setGeometry(0, 0, size.width(), rowTop - shift.y() - kRowGap);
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

void WizardPage::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (placed_) FitToScreen();
}

// Qt forgets, when a window it hid is shown and activated again, that the keyboard
// had moved the focus in it, and the style stops drawing the focus: the control that
// has it again would not look focused.
bool WizardPage::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate)
        keyboardFocus_ = testAttribute(Qt::WA_KeyboardFocusChange);
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && keyboardFocus_ &&
        !testAttribute(Qt::WA_KeyboardFocusChange)) {
        setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget* focused = focusWidget()) focused->update();
    }
    return handled;
}

void WizardPage::closeEvent(QCloseEvent* event) {
    if (MayClose())
        event->accept();
    else
        event->ignore();
}

}  // namespace sweepkin
