#include "ui/messagebox.h"
#include "app/state.h"
uint8_t* messageBoxSaveUnder = nullptr;
void openMessageBox(uint8_t kind, std::string_view, std::string_view) { Modal.messageBoxKind = kind; }
void closeMessageBox() { Modal.messageBoxKind = 2; }
void onMessageBoxClick() {}
// Until the boxes land, the exit question is not put.
void confirmExit() {}
