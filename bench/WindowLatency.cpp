// How long the window's event loop waits while a long command runs: the
// window (offscreen) simplifies the 65,535-term question of 16 variables
// (every minterm but one) while a 1 ms timer records the largest gap
// between its ticks. The window is meant never to keep an event waiting
// more than 50 ms.
//
//   karnova_window_latency [variables=16] [command=Button1|Button4] [focus]
//
// With "focus" the question field has the keyboard focus, so its cursor
// blinks: each blink repaints the field, which lays out the whole question.
#include <BoolOperate.h> // before Qt: its parameters named "signals" meet Qt's keyword macro

#include <Dialogs.h>
#include <TopLevel.h>
#include <Unit1.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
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
