// The dialogs the window asks through: Yes/No confirmations, plain messages,
// file names and modal boxes. The window never opens a dialog by itself, so a
// test answers them from a script and nothing ever blocks.
#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

class QDialog;
class QWidget;

/// The frame of every dialog: a title and a close button, no minimise or
/// maximise button, no help button.
inline constexpr Qt::WindowFlags DialogWindowFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

class TDialogs {
public:
    virtual ~TDialogs() = default;

    /// \brief Asks \p text with the buttons Yes and No; true only for Yes.
    virtual bool Confirm(QWidget *parent, const QString &text) = 0;
    /// \brief Shows \p text with an OK button, captioned with the application title.
    virtual void Message(QWidget *parent, const QString &text) = 0;
    /// \brief The file chosen to open, empty when cancelled. \p filter is a
    /// list of "display name|patterns" pairs joined by "|".
    virtual QString OpenFileName(QWidget *parent, const QString &filter) = 0;
    /// \brief The file chosen to save under, empty when cancelled; offers
    /// \p initialName. Adds no extension and never asks about existing files.
    virtual QString SaveFileName(QWidget *parent, const QString &filter, const QString &initialName) = 0;
    /// \brief Shows \p dialog modally; its result code.
    virtual int Execute(QDialog &dialog) = 0;
};

/// The dialogs of the desktop: message boxes and file dialogs.
class TQtDialogs : public TDialogs {
public:
    bool Confirm(QWidget *parent, const QString &text) override;
    void Message(QWidget *parent, const QString &text) override;
    QString OpenFileName(QWidget *parent, const QString &filter) override;
    QString SaveFileName(QWidget *parent, const QString &filter, const QString &initialName) override;
    int Execute(QDialog &dialog) override;
};

/// \brief The file dialog's name filters for a "display name|patterns|..."
/// filter: each entry shows its display name and lists what its patterns
/// match; "*.*" matches every file, with or without a dot.
QStringList QtNameFilters(const QString &filter);

/// \brief A message box in the dialog frame, at least wide enough to show
/// \p caption in its title bar beside the frame's buttons.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                                            const QString &text, QMessageBox::StandardButtons buttons);

/// \brief A file dialog for \p filter (as QtNameFilters takes it) whose
/// list of filters shows each display name exactly as given, leading
/// blanks included (the dialog itself would trim them).
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget *parent, const QString &caption, const QString &filter,
                                            QFileDialog::AcceptMode mode);
