// The numbers of the Win32 wizard's resources and controls, shared by wizard.rc and
// the pages. No control takes IDOK or IDCANCEL: Enter and Esc reach a page as those
// two commands and the page decides which button, if any, they press.
#pragma once

#define IDI_SWEEPKIN 1
#define IDB_WIZARD_PICTURE 2

#define IDD_WELCOME 101
#define IDD_DRIVE 102
#define IDD_FILE_KINDS 103
#define IDD_CLEANING_MODE 104
#define IDD_PROCESS 105
#define IDD_CLOSING 106
#define IDD_CONFIGURATION 107

// Every page.
#define IDC_PICTURE 1000
#define IDC_INSTRUCTIONS 1001
#define IDC_PREVIOUS 1002
#define IDC_NEXT 1003
// Welcome page.
#define IDC_CREDITS 1010
// Drive page.
#define IDC_DRIVE_BOX 1020
#define IDC_DRIVE_INFORMATION 1021
// File-kind page.
#define IDC_TEMPORARY 1030
#define IDC_TEMPORARY_LABEL 1031
#define IDC_UNNEEDED 1032
#define IDC_UNNEEDED_LABEL 1033
#define IDC_INSTALLATION 1034
#define IDC_INSTALLATION_LABEL 1035
// Cleaning-mode page.
#define IDC_DEFAULT_LOCATIONS 1040
#define IDC_DEFAULT_LOCATIONS_LABEL 1041
#define IDC_AGGRESSIVENESS_LABEL 1042
#define IDC_AGGRESSIVENESS 1043
#define IDC_AGGRESSIVENESS_WORDS 1044
#define IDC_REPORT_LABEL 1045
#define IDC_REPORT_DISABLED 1046
#define IDC_REPORT_CREATE 1047
#define IDC_REPORT_VIEW 1048
#define IDC_TRASH 1049
// Process page.
#define IDC_PROGRESS 1050
#define IDC_PUT_BACK 1051
#define IDC_PROCESS_LABEL 1052
#define IDC_PROGRESS_LABEL 1053
// Configuration page.
#define IDC_SHOW_WELCOME 1070
#define IDC_SHOW_WELCOME_LABEL 1071
#define IDC_SHOW_CLOSING 1072
#define IDC_SHOW_CLOSING_LABEL 1073
#define IDC_SHOW_CONFIGURATION 1074
#define IDC_SHOW_CONFIGURATION_LABEL 1075
#define IDC_SERVER_MODE 1076
#define IDC_SERVER_MODE_LABEL 1077
