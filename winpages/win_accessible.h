// What a screen reader learns of a page's controls beyond what Windows' standard
// accessible objects say. Those name a control by its caption, or, where it has none
// (a drop-down box, a track bar, an edit field), by the static text placed just
// before it in the dialog template: wizard.rc keeps each label there, a hidden one
// where the page shows none. What no template can say comes from here: a role (the
// picture is a graphic, only decoration), a name, and a description read from
// another control's text each time it is asked (the slider's words, the drive's
// information, the explanation under a check box).
//
// The control answers WM_GETOBJECT with the standard object wrapped: everything but
// these facts is the standard object's.
#pragma once

#include <windows.h>

#include <string>

namespace sweepkin {

struct AccessibleFacts {
    std::wstring name;           // empty: the standard name
    long role = 0;               // ROLE_SYSTEM_...; 0: the standard role
    HWND describedBy = nullptr;  // its text is the description; null: the standard one
};

// Gives `control` these facts for as long as it lives; once for each control.
void SetAccessibleFacts(HWND control, AccessibleFacts facts);

// Tells screen readers that the text describing `control` has changed.
void AccessibleDescriptionChanged(HWND control);

}  // namespace sweepkin
