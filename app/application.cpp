/*
 * Wraps Qt's application object for main, which sets the title, enters the loop through Run and
 * reports exceptions in a message box under that title.
 */
#include "application.h"

#include <QApplication>
#include <QMessageBox>

#include "main_form.h"

ShellApplication* Application = nullptr;

// qt_ is declared first, so argc_ copies the count after Qt has taken out its own options.
ShellApplication::ShellApplication(int& argc, char** argv)
    : qt_(std::make_unique<QApplication>(argc, argv)), argc_(argc), argv_(argv) {}

ShellApplication::~ShellApplication() = default;

void ShellApplication::SetTitle(const char* title) {
  // The pointer is kept, not the text: the string must outlive this object.
  title_ = title;
  QApplication::setApplicationName(QString::fromUtf8(title));
}

void ShellApplication::Run() {
  if (terminateRequested_) return;
  if (rfMain) rfMain->ShowMaximised();
  QApplication::exec();
}

void ShellApplication::Terminate() {
  terminateRequested_ = true;
  QApplication::quit();
}

void ShellApplication::MessageBox(const char* text, const char* caption) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromLocal8Bit(caption),
                  QString::fromLocal8Bit(text), QMessageBox::Ok);
  box.exec();
}

void ShellApplication::ShowException(const char* message) { MessageBox(message, title_); }
