/*
 * Shows questions, messages and file choices as modal Qt dialogs, each call returning once the
 * user has answered. Both file dialogs take their filters as one string of labels and patterns
 * divided by bars, which QtNameFilters turns into Qt's form. A cancelled file choice comes back as
 * an empty string.
 */
#include "Dialogs.h"

#include "AppInfo.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

bool TQtDialogs::Confirm(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void TQtDialogs::Message(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(AppInfo::Title), text, QMessageBox::Ok, parent);
    box.exec();
}

QString TQtDialogs::OpenFileName(QWidget *parent, const QString &filter)
{
    const QStringList filters = QtNameFilters(filter);
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(), filters.join(QStringLiteral(";;")),
                                        nullptr, QFileDialog::HideNameFilterDetails);
}

QString TQtDialogs::SaveFileName(QWidget *parent, const QString &filter, const QString &initialName)
{
    const QStringList filters = QtNameFilters(filter);
    // Qt's own overwrite question is off; TForm1::Expressionsble1Click asks its own and reopens
    // the dialog on No.
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), initialName,
                                        filters.join(QStringLiteral(";;")), nullptr,
                                        QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails);
}

int TQtDialogs::Execute(QDialog &dialog)
{
    return dialog.exec();
}

QStringList QtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in pairs, and a last label without patterns is dropped: "Text|*.a;*.b" gives
    // "Text (*.a *.b)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            pattern = pattern.trimmed();
            // As a wildcard "*.*" needs a dot in the name, while "*" also matches names without
            // one.
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        // The dialog shows the text before the last parenthesised group and
        // matches the patterns inside it.
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return filters;
}
