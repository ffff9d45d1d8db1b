// The common ground of the seven Win32 pages: each is a modeless top-level dialog
// from wizard.rc with a fixed client area of 472 by 293 pixels (scaled for its
// monitor), the picture on the left and its own controls on the right. WinPage
// implements the flow's Page over that window: Enter and Esc press the page's
// default and cancel buttons where it has them, the close box asks ConfirmExit, and
// a handler's exception ends in the error box. A page's texts are swapped for the
// user's language at creation, looked up in the context of the Qt page of the same
// name, and its instructions and explanations get their bold and italic fonts.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "flow/message_box.h"
#include "flow/page.h"
#include "flow/page_flow.h"

namespace sweepkin {

// What the pages reach from their handlers: the flow (and through it the other pages
// and termination) and the message boxes.
struct PageContext {
    PageFlow& flow;
    MessageBoxes& boxes;
};

// What a page's template holds beyond its controls' places.
struct PageForm {
    int dialog;                        // IDD_...
    const char* context;               // the Qt page's translation context
    int defaultButton = 0;             // pressed by Enter, 0 for none
    int cancelButton = 0;              // pressed by Esc, 0 for none
    std::vector<int> boldLabels = {};  // instructions and the like
    // The explanations under the check boxes, each just after its box in the template.
    std::vector<int> italicLabels = {};
    // Control, tool tip, in English as in the Qt page's form.
    std::vector<std::pair<int, const char*>> toolTips = {};
};

class WinPage : public Page {
  public:
    WinPage(PageId id, const PageContext& context, PageForm form);
    ~WinPage() override;
    WinPage(const WinPage&) = delete;
    WinPage& operator=(const WinPage&) = delete;

    // Creates the window (hidden) and attaches the page to the flow; the page's own
    // create handler (OnCreate) runs with the window there.
    void Create();

    void Show() override;
    void Hide() override;
    void Release() override;
    bool Visible() const override;

    PageId Id() const { return id_; }
    HWND Window() const { return window_; }
    HWND Control(int id) const { return ::GetDlgItem(window_, id); }

    // The page whose window, or a child of it, `window` is; null for any other.
    static WinPage* Of(HWND window);

    // A key the page handles before its dialog manager; true when it took it.
    virtual bool TakesMessage(const MSG& /*message*/) { return false; }

    // Runs after the flow has released this page.
    std::function<void()> onReleased;

  protected:
    // After the window is created and its texts are translated: load the controls.
    virtual void OnCreate() {}
    // Before the page becomes visible, each time it goes from hidden to shown.
    virtual void OnShow() {}
    // A control's command (BN_CLICKED, CBN_SELCHANGE, ...).
    virtual void OnCommand(int /*control*/, int /*code*/) {}
    // Any other message of the dialog; true when handled (the result in `result`).
    virtual bool OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                           LRESULT& /*result*/) {
        return false;
    }

    // Runs a handler so that no exception crosses into Windows: an exception stops the
    // handler where it was raised, and the user sees it in the error box.
    template <class Handler>
    void Guarded(Handler&& handler) {
        try {
            handler();
        } catch (const std::exception& error) {
            ShowException(boxes_, error);
        }
    }

    PageFlow& Flow() const { return flow_; }
    MessageBoxes& Boxes() const { return boxes_; }

    // A text of this page's form in the user's language.
    std::string Tr(const char* text) const;

    bool Checked(int control) const;
    void SetChecked(int control, bool checked);
    void SetText(int control, std::string_view utf8);
    void SetToolTip(int control, std::string_view utf8);
    void ShowControl(int control, bool shown);
    void EnableControl(int control, bool enabled);
    // Draws the control now, before a box covers the page.
    void Repaint(int control);

  private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Translate();
    void DescribeControls();
    void MakeFonts();
    void PlaceControls();
    void FitClientArea();
    void DrawPicture(const DRAWITEMSTRUCT& item);
    void Press(int button);

    PageId id_;
    PageFlow& flow_;
    MessageBoxes& boxes_;
    PageForm form_;
    HWND window_ = nullptr;
    HWND toolTip_ = nullptr;
    HFONT bold_ = nullptr;
    HFONT italic_ = nullptr;
    bool placed_ = false;
    bool released_ = false;
};

}  // namespace sweepkin
