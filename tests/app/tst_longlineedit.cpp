// The line edit that draws long texts itself. QLineEdit is the reference:
// two edits in the window's field looks get the same text and the same
// keys and clicks, one drawn by QLineEdit, the other by its own drawing
// (long from the first character on); their pictures, cursors and
// selections must agree. A long question must still edit as a line edit.
#include "app/widgets/LongLineEdit.h"
#include "app/window/Looks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

/// "!X0*X1*!X2+..." with at least \p length characters.
QString Question(qsizetype length)
{
    // Terms are added whole, so the text may run past the asked length but is not cut inside a
    // term; a length of 0 gives an empty text. Bit i of the term's number negates Xi: term 5,
    // binary 101, is !X0*X1*!X2*X3 and so on to X7. Eight bits give 256 patterns, after which the
    // terms repeat.
    QString text;
    for (unsigned term = 0; text.size() < length; ++term) {
        if (term > 0)
            text += QLatin1Char('+');
        for (int i = 0; i < 8; ++i) {
            if (i > 0)
                text += QLatin1Char('*');
            if ((term >> i) & 1)
                text += QLatin1Char('!');
            text += QStringLiteral("X%1").arg(i);
        }
    }
    return text;
}

/// A window holding one edit that looks like the question field.
struct TField {
    // The window owns the edit as its child and deletes it, so the pointer is valid as long as the
    // field lives.
    QWidget Window;
    TLongLineEdit *Edit = new TLongLineEdit(QString(), &Window);

    // The parameter is the length from which the edit draws its text itself. With 0 it does so for
    // the test texts, with the largest value QLineEdit keeps the drawing.
    explicit TField(qsizetype longText)
    {
        Edit->setObjectName(QStringLiteral("edBoolSource"));
        // QLineEdit stops at 32767 characters by default, which would cut the text of 300000 used
        // below.
        Edit->setMaxLength(std::numeric_limits<int>::max());
        Edit->setFont(Looks::MonoFont(11));
        Looks::SetColors(Edit, Looks::clWhite, Looks::clBlue);
        // The tests rely on these sizes: clicks use x from 0 to 299 and y = 12, half the height.
        Edit->setGeometry(8, 3, 300, 24);
        Edit->SetLongText(longText);
        Window.resize(320, 30);
        Window.show();
    }

    // Besides returning the picture, this gives the field the focus and paints it at once. A line
    // edit settles its scrolling while painting, so the tests also call it for that effect alone
    // and ignore the result.
    QImage Picture(bool focused)
    {
        if (focused) {
            Window.activateWindow();
            Edit->setFocus();
            // The focus decides whether a cursor is drawn, and key steps go to the focused widget,
            // so the window must be active before going on.
            if (!QTest::qWaitForWindowActive(&Window) || !Edit->hasFocus())
                qWarning("the field did not get the focus");
        } else {
            Edit->clearFocus();
        }
        return Edit->grab().toImage();
    }
};

using Step = std::function<void(TLongLineEdit &)>;

} // namespace

// Two tests compare a pair of fields that differ in the threshold alone. The other two use one
// field with a threshold of 10000 and check its contents and the painted range.
class TestLongLineEdit : public QObject {
    Q_OBJECT

private slots:
    void drawsAsQLineEdit_data();
    void drawsAsQLineEdit();
    void mouseAsQLineEdit_data();
    void mouseAsQLineEdit();
    void longQuestionEdits();
    void paintOfLongQuestionDrawsOnlyWhatIsInView();
};

void TestLongLineEdit::drawsAsQLineEdit_data()
{
    // Steps are functions so that one row can be played on both fields. The flag "focused" applies
    // to the final pictures; the steps themselves run with the focus.
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<bool>("focused");
    const Step home = [](TLongLineEdit &e) { e.home(false); };
    // Where the view ends up depends on where it was before. Coming from home, position 1500 is
    // reached from the left, and the own drawing must scroll as QLineEdit does.
    const Step middle = [](TLongLineEdit &e) { e.setCursorPosition(1500); };
    QTest::newRow("cursor at the end") << QList<Step>{} << true;
    QTest::newRow("no focus") << QList<Step>{} << false;
    QTest::newRow("cursor at the start") << QList<Step>{home} << true;
    QTest::newRow("cursor in the middle") << QList<Step>{home, middle} << true;
    // Seven characters back stay within the visible stretch, so the cursor moves while the view
    // should not.
    QTest::newRow("back a little from the middle")
        << QList<Step>{home, middle, [](TLongLineEdit &e) { e.cursorBackward(false, 7); }} << true;
    // The anchor stays at 1500: this selects 1500 to 1509 with the cursor at the right end, and
    // the next row selects 1488 to 1500 with the cursor at the left end.
    QTest::newRow("selection forwards")
        << QList<Step>{home, middle, [](TLongLineEdit &e) { e.cursorForward(true, 9); }} << true;
    QTest::newRow("selection backwards")
        << QList<Step>{home, middle, [](TLongLineEdit &e) { e.cursorBackward(true, 12); }} << true;
    QTest::newRow("selection to the end")
        << QList<Step>{[](TLongLineEdit &e) { e.cursorBackward(true, 5); }} << true;
    QTest::newRow("everything selected") << QList<Step>{[](TLongLineEdit &e) { e.selectAll(); }} << true;
    // These steps ignore their argument and send the keys to whichever widget has the focus, so
    // the caller must focus the right field first. The values are captured by copy because the
    // steps run after this function has returned.
    const auto keys = [](Qt::Key key, Qt::KeyboardModifiers modifiers, int times) {
        return Step([=](TLongLineEdit &) {
            for (int i = 0; i < times; ++i)
                QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        });
    };
    QTest::newRow("keys select backwards")
        << QList<Step>{home, middle, keys(Qt::Key_Left, Qt::ShiftModifier, 5)} << true;
    // From 1500 the cursor goes to 1503 and then to 1497, so the selection turns over and ends as
    // 1497 to 1500.
    QTest::newRow("keys select forwards, then back over the anchor")
        << QList<Step>{home, middle, keys(Qt::Key_Right, Qt::ShiftModifier, 3),
                       keys(Qt::Key_Left, Qt::ShiftModifier, 6)} << true;
    QTest::newRow("keys select words")
        << QList<Step>{home, middle, keys(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 2),
                       keys(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, 5)} << true;
    QTest::newRow("keys select to the start")
        << QList<Step>{home, middle, keys(Qt::Key_Home, Qt::ShiftModifier, 1)} << true;
    QTest::newRow("keys select to the end")
        << QList<Step>{home, middle, keys(Qt::Key_End, Qt::ShiftModifier, 1)} << true;
    QTest::newRow("keys select all") << QList<Step>{home, middle, keys(Qt::Key_A, Qt::ControlModifier, 1)} << true;
    QTest::newRow("typed at the end")
        << QList<Step>{[](TLongLineEdit &) { QTest::keyClicks(QApplication::focusWidget(), "+a*b"); }} << true;
    QTest::newRow("deleted at the end")
        << QList<Step>{[](TLongLineEdit &) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace); }}
        << true;
}

void TestLongLineEdit::drawsAsQLineEdit()
{
    QFETCH(QList<Step>, steps);
    QFETCH(bool, focused);
    TField reference(std::numeric_limits<qsizetype>::max());
    TField own(0);
    const QString text = Question(3000);
    // Both fields start from the same painted state, with the cursor at the end where setText
    // leaves it.
    for (TField *field : {&reference, &own}) {
        field->Edit->setText(text);
        field->Picture(true);
    }
    // Without these two checks the test could compare QLineEdit with itself and pass.
    QVERIFY(!reference.Edit->DrawsItself());
    QVERIFY(own.Edit->DrawsItself());

    // The fields take turns at every step. Just one of them can hold the focus, so each is focused
    // and painted right before its step.
    for (const Step &step : steps) {
        for (TField *field : {&reference, &own}) {
            field->Picture(true);
            step(*field->Edit);
        }
    }
    const QImage expected = reference.Picture(focused);
    const QImage actual = own.Picture(focused);
    // Text, cursor and selection are compared before the pictures, so a wrong state is reported by
    // name and not as a mere difference in pixels.
    QCOMPARE(own.Edit->text(), reference.Edit->text());
    QCOMPARE(own.Edit->cursorPosition(), reference.Edit->cursorPosition());
    QCOMPARE(own.Edit->selectionStart(), reference.Edit->selectionStart());
    QCOMPARE(own.Edit->selectedText(), reference.Edit->selectedText());
    if (actual != expected) {
        expected.save(QDir::temp().filePath(QStringLiteral("longlineedit-expected.png")));
        actual.save(QDir::temp().filePath(QStringLiteral("longlineedit-actual.png")));
        QFAIL("the pictures differ (see longlineedit-*.png in the temporary folder)");
    }
}

void TestLongLineEdit::mouseAsQLineEdit_data()
{
    // The column toX matters to drags alone; the other gestures carry 0 there.
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("toX");
    // The small values step through the left frame, the margin and the first characters, where
    // rounding to a cursor position matters most; 299 is the last pixel of the field.
    for (const int x : {0, 3, 4, 5, 6, 7, 9, 10, 100, 150, 296, 299}) {
        QTest::addRow("click at %d", x) << "click" << x << 0;
        QTest::addRow("double click at %d", x) << "double" << x << 0;
    }
    QTest::newRow("shift click") << "shift" << 40 << 0;
    QTest::newRow("drag to the right") << "drag" << 20 << 200;
    QTest::newRow("drag to the left") << "drag" << 250 << 30;
    // The drag ends 40 pixels outside the field, so the selection has to reach text left of the
    // view.
    QTest::newRow("drag out on the left") << "drag" << 250 << -40;
    QTest::newRow("triple click") << "triple" << 50 << 0;
}

void TestLongLineEdit::mouseAsQLineEdit()
{
    QFETCH(QString, gesture);
    QFETCH(int, x);
    QFETCH(int, toX);
    TField reference(std::numeric_limits<qsizetype>::max());
    TField own(0);
    const QString text = Question(3000);
    for (TField *field : {&reference, &own}) {
        field->Edit->setText(text);
        field->Edit->setCursorPosition(1800);
        // This paints with the cursor at 1800, so that 1500 is then approached from the right, the
        // opposite direction to the steps of drawsAsQLineEdit.
        field->Picture(true);
        field->Edit->setCursorPosition(1500); // scrolled into the middle of the text
        field->Picture(true);
        QWidget *edit = field->Edit;
        const QPoint at(x, 12);
        if (gesture == QLatin1String("click")) {
            QTest::mouseClick(edit, Qt::LeftButton, {}, at);
        } else if (gesture == QLatin1String("double")) {
            QTest::mouseDClick(edit, Qt::LeftButton, {}, at);
        } else if (gesture == QLatin1String("shift")) {
            QTest::mouseClick(edit, Qt::LeftButton, Qt::ShiftModifier, at);
        } else if (gesture == QLatin1String("triple")) {
            // A click at the same place soon after a double click counts as the third, on which
            // QLineEdit selects everything.
            QTest::mouseDClick(edit, Qt::LeftButton, {}, at);
            QTest::mouseClick(edit, Qt::LeftButton, {}, at);
        } else {
            QTest::mousePress(edit, Qt::LeftButton, {}, at);
            QTest::mouseMove(edit, QPoint(toX, 12));
            QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(toX, 12));
        }
        // The gesture may have moved the cursor out of view; painting lets the field scroll before
        // the comparison.
        field->Picture(true);
    }
    QCOMPARE(own.Edit->cursorPosition(), reference.Edit->cursorPosition());
    QCOMPARE(own.Edit->selectionStart(), reference.Edit->selectionStart());
    QCOMPARE(own.Edit->selectedText(), reference.Edit->selectedText());
    QCOMPARE(own.Picture(true), reference.Picture(true));
}

void TestLongLineEdit::longQuestionEdits()
{
    TField field(10000);
    const QString question = Question(300000);
    field.Edit->setText(question);
    field.Picture(true);
    QVERIFY(field.Edit->DrawsItself());
    QCOMPARE(field.Edit->cursorPosition(), question.size());

    /* typing and deleting at the end, then undoing */
    QTest::keyClicks(field.Edit, "+a");
    QCOMPARE(field.Edit->text(), question + QStringLiteral("+a"));
    QTest::keyClick(field.Edit, Qt::Key_Backspace);
    QCOMPARE(field.Edit->text(), question + QStringLiteral("+"));
    // How many undo steps the keys were grouped into is left open. setText clears the history, so
    // the loop stops at the question and not at an empty field.
    while (field.Edit->isUndoAvailable())
        field.Edit->undo();
    QCOMPARE(field.Edit->text(), question);

    /* a click puts the cursor between the characters under the mouse */
    field.Picture(true);
    // The range belongs to the latest painting, hence the call of Picture just before.
    const auto [first, last] = field.Edit->PaintedRange();
    QTest::mouseClick(field.Edit, Qt::LeftButton, {}, QPoint(150, 12));
    const int clicked = field.Edit->cursorPosition();
    QVERIFY2(clicked > first && clicked < last, "the click is in view");
    QTest::keyClicks(field.Edit, "Q");
    QCOMPARE(field.Edit->text(), question.left(clicked) + QLatin1Char('Q') + question.mid(clicked));
    // This restores the question and leaves the cursor at the clicked position, from which the
    // selection below starts.
    QTest::keyClick(field.Edit, Qt::Key_Backspace);

    /* selecting and copying */
    QTest::keyClick(field.Edit, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(field.Edit->selectedText(), question.left(clicked));
    QTest::keyClick(field.Edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field.Edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), question);
    QCOMPARE(field.Edit->text(), question);
}

void TestLongLineEdit::paintOfLongQuestionDrawsOnlyWhatIsInView()
{
    TField field(10000);
    const QString question = Question(300000);
    field.Edit->setText(question);
    const QImage atEnd = field.Picture(true);
    auto [first, last] = field.Edit->PaintedRange();
    // Dividing by 6 instead of 7 leaves some room: 50 characters, and with 8 more the limit is 58.
    // Drawing the whole text would give 300000.
    const qsizetype inView = 300 / 6; // the field is 300 pixels wide, a character about 7
    QVERIFY2(last - first < inView + 8, qPrintable(QStringLiteral("%1 characters drawn").arg(last - first)));
    QCOMPARE(last, question.size());

    field.Edit->setSelection(150000, 10); // the cursor after the selection comes into view
    field.Picture(true);
    // The selection ends at 150010, where the cursor now is, so the painted range must contain
    // that position and still be short.
    std::tie(first, last) = field.Edit->PaintedRange();
    QVERIFY(first <= 150010 && 150010 <= last && last - first < inView + 8);

    // A short text is QLineEdit's again.
    field.Edit->setText(question.left(100));
    // With 100 characters the text is below the threshold of 10000, so the choice of drawing must
    // also switch back.
    QVERIFY(!field.Edit->DrawsItself());
}

QTEST_MAIN(TestLongLineEdit)
#include "tst_longlineedit.moc"
