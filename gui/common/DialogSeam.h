#pragma once

#include <QDialog>
#include <QString>

#include <deque>
#include <functional>
#include <stdexcept>
#include <typeinfo>

// Every modal dialog of the program is shown through execModal(), so that a
// test can answer it before the action that opens it, the way a director
// would: the answer gets the real dialog, filled and laid out as it would be
// shown, may read it, click and type in it, and returns the modal result.
//
//     DialogSeam<TForm3>::setNextAnswer([](TForm3 &d) {
//         QTest::mouseClick(d.findChild<QPushButton *>("BitBtn2"), Qt::LeftButton);
//         return d.result();
//     });
//
// With answers required (tests switch it on), a dialog that nobody answered
// throws instead of waiting for a director who is not there.
namespace dialogseam {
inline bool &answersRequired()
{
    static bool required = false;
    return required;
}
} // namespace dialogseam

// Tests call this once: an unanswered modal dialog is then an error.
inline void requireDialogAnswers(bool on = true) { dialogseam::answersRequired() = on; }

template <class Dialog>
class DialogSeam
{
public:
    using Answer = std::function<int(Dialog &)>;

    static void setNextAnswer(Answer answer) { answers().push_back(std::move(answer)); }
    static bool hasAnswer() { return !answers().empty(); }
    static void clearAnswers() { answers().clear(); }
    // How many dialogs of this kind were shown (answered or not).
    static int &shownCount()
    {
        static int count = 0;
        return count;
    }

    static int exec(Dialog &dialog)
    {
        ++shownCount();
        if (!answers().empty()) {
            Answer answer = std::move(answers().front());
            answers().pop_front();
            return answer(dialog);
        }
        if (dialogseam::answersRequired())
            throw std::logic_error(std::string("a modal dialog was shown that no answer was set for: ")
                                   + typeid(Dialog).name());
        return dialog.exec();
    }

private:
    static std::deque<Answer> &answers()
    {
        static std::deque<Answer> queue;
        return queue;
    }
};

template <class Dialog>
int execModal(Dialog &dialog)
{
    return DialogSeam<Dialog>::exec(dialog);
}
