#include "app/no_display_guard.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct HeldMessage {
  QtMsgType type;
  QByteArray category;
  QString text;
};

// Only touched on the main thread between the guard's construction and its
// destruction, before any other thread of the program exists.
std::vector<HeldMessage>* g_held = nullptr;
QtMessageHandler g_previous = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
    std::fprintf(stderr, "roreruv: %s\n", NoDisplayGuard::Message());
    std::fflush(stderr);
    std::_Exit(1);
  }
  if (type == QtFatalMsg) {
    // Any other fatal message ends the process as Qt intends, but is seen first.
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return;
  }
  g_held->push_back({type, QByteArray(context.category ? context.category : "default"), text});
}

}  // namespace

NoDisplayGuard::NoDisplayGuard() {
  g_held = new std::vector<HeldMessage>;
  g_previous = qInstallMessageHandler(HoldMessage);
}

NoDisplayGuard::~NoDisplayGuard() {
  qInstallMessageHandler(g_previous);
  std::vector<HeldMessage>* held = g_held;
  g_held = nullptr;
  for (const HeldMessage& m : *held) {
    const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
    qt_message_output(m.type, context, m.text);
  }
  delete held;
}

const char* NoDisplayGuard::Message() {
  return "no display: run it in a desktop session, or under xvfb-run for a headless try";
}
