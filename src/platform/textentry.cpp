#include "platform/textentry.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace textentry {

namespace {

// Every change of the box passes here: control characters are taken out (a pasted line
// keeps the rest), a double quote refuses the change.
class StoredTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        if (std::any_of(input.begin(), input.end(), isControl)) {
            pos -= int(std::count_if(input.begin(), input.begin() + std::clamp<qsizetype>(pos, 0, input.size()), isControl));
            input = withoutControls(input);
        }
        return input.contains(QLatin1Char('"')) ? Invalid : Acceptable;
    }
};
} // namespace

void guard(QLineEdit *box) { box->setValidator(new StoredTextValidator(box)); }

} // namespace textentry
