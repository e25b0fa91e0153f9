// The answer of a scripted print dialog: print into a PDF file.
#pragma once

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>

#include <functional>

/// \brief A TScriptedDialogs::OnExecute that accepts the print dialog with
/// its printer writing the PDF file \p path, and rejects any other dialog.
inline std::function<int(QDialog &)> PrintToPdf(const QString &path)
{
    return [path](QDialog &dialog) {
        auto *print = qobject_cast<QPrintDialog *>(&dialog);
        if (!print)
            return int(QDialog::Rejected);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(path);
        return int(QDialog::Accepted);
    };
}
