#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Every message box and question goes through here, so tests can answer them.
class Dialogs {
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Buttons { Ok, YesNo, OkCancel };
    enum class Answer { Ok, Yes, No, Cancel };

    virtual ~Dialogs() = default;
    virtual Answer message(const QString &text, Icon icon, Buttons buttons, const QString &title) = 0;

    // Shorthands
    void warn(const QString &text, const QString &title, Icon icon = Icon::Warning)
    {
        message(text, icon, Buttons::Ok, title);
    }
    // A warning raised by work the operator did not just do (a read that ended in the
    // background): the real box shows aside (asidewindow.h), a child of `owner`, and waits for
    // nobody (the same text still shown is raised, not doubled); a replacement takes it as any
    // other warning.
    virtual void warnAside(const QString &text, const QString &title, QWidget *owner, Icon icon = Icon::Warning)
    {
        (void)owner;
        warn(text, title, icon);
    }

    // A warning raised by an operation that commands LEs (a refused start, a stop on a closed
    // port) or refused while one may run (a menu item): shown aside once that operation, and
    // any step that lets events run around it, is over. It waits for nobody, so no stop
    // control stops taking clicks while it stands. The same warning asked again before then
    // makes no second box. `stillDue`, when given, says at that time whether this request
    // still stands (an LE started again since needs no warning of its stop).
    static void warnAfterOperation(const QString &text, const QString &title,
                                   std::function<bool()> stillDue = {}, Icon icon = Icon::Warning);
    // A step that lets events run inside itself (the datalogger's step, the debugger's printing):
    // warnings after operations wait for its end rather than hold it.
    class Step {
    public:
        Step();
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;
    };

    static Dialogs &instance();
    // Replace the dialogs (tests). nullptr restores the real boxes.
    static void install(Dialogs *dialogs);
};

// The real one: modal QMessageBox.
class MessageBoxDialogs : public Dialogs {
public:
    Answer message(const QString &text, Icon icon, Buttons buttons, const QString &title) override;
    void warnAside(const QString &text, const QString &title, QWidget *owner, Icon icon = Icon::Warning) override;
};

// Records every box and answers as told; never waits for anyone.
class RecordingDialogs : public Dialogs {
public:
    struct Call {
        QString text;
        Icon icon;
        Buttons buttons;
        QString title;
        bool aside = false; // shown aside: it held nothing
    };
    QList<Call> calls;
    Answer nextAnswer = Answer::Ok; // used for every box unless answerWith is set
    std::function<Answer(const Call &)> answerWith;

    Answer message(const QString &text, Icon icon, Buttons buttons, const QString &title) override
    {
        calls.append({text, icon, buttons, title});
        if (answerWith)
            return answerWith(calls.last());
        return nextAnswer;
    }
    void warnAside(const QString &text, const QString &title, QWidget *owner, Icon icon = Icon::Warning) override
    {
        (void)owner;
        calls.append({text, icon, Buttons::Ok, title, true});
        if (answerWith)
            answerWith(calls.last());
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto &c : calls)
            out << c.text;
        return out;
    }
};
