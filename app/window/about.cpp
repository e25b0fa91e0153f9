/*
 * Builds a modal box of fixed size from widgets placed by hand, and centres it on its screen
 * whenever it is shown. The constructor does all the building and ties the OK button to accept,
 * while showEvent only sets the position. Every widget has the box or Panel1 as its parent, so Qt
 * deletes them together with the box.
 */
#include "app/window/about.h"

#include "app/window/AppIcon.h"
#include "app/window/AppInfo.h"
#include "app/window/Dialogs.h"
#include "app/window/Looks.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "components/TopLevel.h"

namespace {

// No layout manages these labels, so adjustSize has to fit each one to its text.
QLabel *MakeLabel(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    // The leading colons reach the free function; inside the class the plain name means the label
    // member.
    setWindowIcon(::ProgramIcon());
    setWindowFlags(DialogWindowFlags);
    setFont(Looks::SansFont(11));
    setFixedSize(298, 213);
    setModal(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(8, 8, 281, 161);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 57);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(QPixmap::fromImage(ProgramPicture()));

    ProductName = MakeLabel(Panel1, "ProductName", QStringLiteral("Product Name"), 88, 16);
    Version = MakeLabel(Panel1, "Version", QStringLiteral("Version"), 88, 40);
    Copyright = MakeLabel(Panel1, "Copyright", QString::fromUtf8(AppInfo::LegalNotice), 8, 80);

    Comments = new QLabel(QStringLiteral("Comments"), Panel1);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setWordWrap(true);
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Comments->setGeometry(8, 104, 265, 49);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    TopLevel::Guard([&] {
        // On a free area of 1920 by 1080 at the origin the centres are (959, 539) and (148, 106),
        // so the box moves to (811, 433).
        if (const QScreen *display = screen())
            move(display->availableGeometry().center() - rect().center());
    });
}
