// How long the window's event loop waits while a long command runs: the
// window (offscreen) simplifies the 65,535-term question of 16 variables
// (every minterm but one) while a 1 ms timer records the largest gap
// between its ticks. The window is meant never to keep an event waiting
// more than 50 ms.
//
//   karnova_window_latency [variables=16] [command=Button1|Button4] [focus]
//   karnova_window_latency [variables=16] edit
//
// With "focus" the question field has the keyboard focus, so its cursor
// blinks and each blink repaints the field. "edit" instead times, one by
// one, what a user does with the question field: the question written into
// it, a repaint of the focused field, a character typed at its end, a key
// that moves the cursor home, keys that move and select, and undo.
#include "engine/BoolOperate.h" // before Qt: its parameters named "signals" meet Qt's keyword macro

#include "app/window/Dialogs.h"
#include "components/TopLevel.h"
#include "app/window/Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>
#include <cstdio>
#include <cstdlib>

namespace {

/// Counts every dialog instead of showing it.
class TSilentDialogs : public TDialogs {
public:
    bool Confirm(QWidget *, const QString &) override { return true; }
    void Message(QWidget *, const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    QString OpenFileName(QWidget *, const QString &) override { return {}; }
    QString SaveFileName(QWidget *, const QString &, const QString &) override { return {}; }
    int Execute(QDialog &) override { return 0; }
};

QString AllMintermsButOne(int variables)
{
    QString text;
    for (unsigned bits = 0; bits + 1 < (1u << variables); ++bits) {
        if (bits > 0)
            text += QLatin1Char('+');
        for (int i = 0; i < variables; ++i) {
            if (i > 0)
                text += QLatin1Char('*');
            if (!((bits >> i) & 1))
                text += QLatin1Char('!');
            text += QStringLiteral("X%1").arg(i);
        }
    }
    return text;
}

/// Times each step of editing the question field; returns the longest in ms.
qint64 TimeEditing(QApplication &app, QLineEdit &source, const QString &question)
{
    const auto key = [&](int code, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
        QApplication::sendEvent(&source, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
        QApplication::sendEvent(&source, &release);
    };
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"setText of the question", [&] { source.setText(question); }},
        {"repaint of the focused field", [&] { source.repaint(); }},
        {"a character typed at the end", [&] { key(Qt::Key_A, QStringLiteral("A")); }},
        {"Home", [&] { key(Qt::Key_Home, QString()); }},
        {"repaint after Home", [&] { source.repaint(); }},
        {"Right", [&] { key(Qt::Key_Right, QString()); }},
        {"Shift+Right", [&] { key(Qt::Key_Right, QString(), Qt::ShiftModifier); }},
        {"undo", [&] { source.undo(); }},
    };
    qint64 worst = 0;
    for (const auto &[name, step] : steps) {
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        step();
        QCoreApplication::processEvents();
        const qint64 ms = clock.elapsed();
        worst = std::max(worst, ms);
        std::printf("%-30s %6lld ms\n", name, ms);
    }
    Q_UNUSED(app);
    return worst;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int variables = argc > 1 ? std::atoi(argv[1]) : 16;
    const QString command = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("Button1");

    TSilentDialogs dialogs;
    const TopLevel::Handler previous = TopLevel::SetHandler(
        [](const std::string &text) { std::fprintf(stderr, "failure: %s\n", text.c_str()); });
    TForm1 form(dialogs, QStringLiteral("/nonexistent"));
    form.resize(1000, 700);
    form.show();
    form.findChild<QTabWidget *>(QStringLiteral("PageControl1"))->setCurrentIndex(0);
    auto *source = form.findChild<QLineEdit *>(QStringLiteral("edBoolSource"));
    if (command == QLatin1String("edit")) {
        form.activateWindow();
        source->setFocus();
        const qint64 worst = TimeEditing(app, *source, AllMintermsButOne(variables));
        TopLevel::SetHandler(previous);
        return worst <= 50 ? 0 : 1;
    }
    source->setText(AllMintermsButOne(variables));
    if (argc > 3 && QByteArray(argv[3]) == "focus") {
        form.activateWindow();
        source->setFocus();
    }
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    qint64 worstAt = 0;
    long ticks = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (now - last > worst) {
            worst = now - last;
            worstAt = now;
        }
        last = now;
        ++ticks;
        if (!form.CommandRunning())
            app.quit();
    });

    clock.start();
    timer.start(1);
    form.findChild<QAbstractButton *>(command)->click();
    app.exec();

    const QString result = form.findChild<QLineEdit *>(QStringLiteral("edBoolTarget"))->text();
    std::printf("%s on %d variables: %.3f s, %ld ticks, largest gap %lld ms (at %.3f s); result %lld characters\n",
                qPrintable(command), variables, clock.elapsed() / 1000.0, ticks, worst, worstAt / 1000.0,
                static_cast<long long>(result.size()));
    TopLevel::SetHandler(previous);
    return worst <= 50 ? 0 : 1;
}
