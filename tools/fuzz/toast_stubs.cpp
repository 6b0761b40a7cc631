// The toasts the file code schedules (a save that failed, a file written over
// without a copy, a file kept later than the page at start said) go to the
// screen, which the fuzz targets do not have.
#include "wendle/toasts.h"

void toasts::showSaveFailedToast() {}
void toasts::showNoBackupToast() {}
void toasts::showKeptLaterToast(const std::string&) {}
