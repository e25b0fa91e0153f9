/*
 * Puts the questions of the window on screen as modal Qt boxes and hands back plain results.
 * TQtDialogs builds its boxes through MakeMessageBox and its file dialogs through MakeFileDialog,
 * runs them with exec and turns a cancelled file dialog into an empty name. The filter text is
 * read twice, by QtNameFilters for the dialog's matching and by DisplayNames for the shown names;
 * both walk it in the same steps, so their entries pair up by index.
 */
#include "app/window/Dialogs.h"

#include "app/window/AppInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace {

/// Room in a title bar beside its caption: the icon and the close button.
constexpr int TitleBarRoom = 120;

/// The display names of a "display name|patterns|..." filter, in order.
QStringList DisplayNames(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList names;
    // Takes every second part and needs a pattern part after it: "A|*.a|B" gives only "A".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        names << parts[i];
    return names;
}

} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                                            const QString &text, QMessageBox::StandardButtons buttons)
{
    auto box = std::make_unique<QMessageBox>(icon, caption, text, buttons, parent, DialogWindowFlags);
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    // An estimate from the caption in a bold title font: a caption 200 pixels wide asks for 320.
    // The spacer goes into a new row below the others, and the grid takes ownership of it. If the
    // box has no grid layout, it keeps its usual width.
    const int width = QFontMetrics(titleFont).horizontalAdvance(caption) + TitleBarRoom;
    // The box sizes itself to its layout's minimum: a spacer across the
    // whole grid makes that wide enough.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    return box;
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget *parent, const QString &caption, const QString &filter,
                                            QFileDialog::AcceptMode mode)
{
    auto dialog = std::make_unique<QFileDialog>(parent, caption);
    // The list of filters is looked up as a child widget below, which works only with Qt's own
    // dialog and not with the platform's.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilters(QtNameFilters(filter));
    // setNameFilters trims every name; the list shows them as given again.
    const QStringList names = DisplayNames(filter);
    // The combo box is found by the object name Qt gives it; if there is none, the trimmed names
    // simply stay.
    if (auto *list = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
        for (int i = 0; i < list->count() && i < names.size(); ++i)
            list->setItemText(i, names[i]);
    }
    return dialog;
}

bool TQtDialogs::Confirm(QWidget *parent, const QString &text)
{
    const auto box = MakeMessageBox(parent, QMessageBox::Question, QStringLiteral("Confirm"), text,
                                    QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::Yes);
    // Closing the box without an answer does not give Yes either, so it counts as a refusal.
    return box->exec() == QMessageBox::Yes;
}

void TQtDialogs::Message(QWidget *parent, const QString &text)
{
    const auto box =
        MakeMessageBox(parent, QMessageBox::NoIcon, QString::fromLatin1(AppInfo::Title), text, QMessageBox::Ok);
    box->exec();
}

QString TQtDialogs::OpenFileName(QWidget *parent, const QString &filter)
{
    const auto dialog = MakeFileDialog(parent, QStringLiteral("Open"), filter, QFileDialog::AcceptOpen);
    // The second test guards constFirst, which must not be called on an empty list.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

QString TQtDialogs::SaveFileName(QWidget *parent, const QString &filter, const QString &initialName)
{
    const auto dialog = MakeFileDialog(parent, QStringLiteral("Save As"), filter, QFileDialog::AcceptSave);
    // The name of an existing file comes back without a question, so asking before overwriting is
    // up to the caller.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (!initialName.isEmpty())
        dialog->selectFile(initialName);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

int TQtDialogs::Execute(QDialog &dialog)
{
    return dialog.exec();
}

QStringList QtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // For example "Tables|*.tbl; *.txt|All|*.*" becomes "Tables (*.tbl *.txt)" and "All (*)". A
    // last name without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        // The dialog shows the text before the last parenthesised group and
        // matches the patterns inside it.
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return filters;
}
