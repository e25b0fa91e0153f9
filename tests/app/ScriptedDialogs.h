// Dialogs answered from a script: every question, message and file dialog is
// recorded, and the answers are taken from queues (No and Cancel once a queue
// is empty), so a test never waits for a user.
#pragma once

#include "app/window/Dialogs.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class TScriptedDialogs : public TDialogs {
public:
    struct Call {
        QString Kind; // "confirm", "message", "open", "save", "execute"
        QString Text; // question or message; the dialog's object name for "execute"
        QString Filter;
        QString InitialName;
    };

    bool Confirm(QWidget *, const QString &text) override
    {
        Calls.push_back({QStringLiteral("confirm"), text, {}, {}});
        return Take(ConfirmAnswers, false);
    }

    void Message(QWidget *, const QString &text) override
    {
        Calls.push_back({QStringLiteral("message"), text, {}, {}});
    }

    QString OpenFileName(QWidget *, const QString &filter) override
    {
        Calls.push_back({QStringLiteral("open"), {}, filter, {}});
        return Take(FileNames, QString());
    }

    QString SaveFileName(QWidget *, const QString &filter, const QString &initialName) override
    {
        Calls.push_back({QStringLiteral("save"), {}, filter, initialName});
        return Take(FileNames, QString());
    }

    int Execute(QDialog &dialog) override
    {
        Calls.push_back({QStringLiteral("execute"), dialog.objectName(), {}, {}});
        return OnExecute ? OnExecute(dialog) : int(QDialog::Rejected);
    }

    /// The kinds of the calls so far, in order.
    QStringList Kinds() const
    {
        QStringList kinds;
        for (const Call &call : Calls)
            kinds << call.Kind;
        return kinds;
    }

    /// The texts of the calls of one kind, in order.
    QStringList Texts(const QString &kind) const
    {
        QStringList texts;
        for (const Call &call : Calls) {
            if (call.Kind == kind)
                texts << call.Text;
        }
        return texts;
    }

    void Reset()
    {
        Calls.clear();
        ConfirmAnswers.clear();
        FileNames.clear();
        OnExecute = nullptr;
    }

    std::vector<Call> Calls;
    std::deque<bool> ConfirmAnswers;
    std::deque<QString> FileNames;
    std::function<int(QDialog &)> OnExecute;

private:
    template <class T>
    static T Take(std::deque<T> &queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};
