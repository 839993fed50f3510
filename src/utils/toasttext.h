#pragma once

#include <QtCore/QString>

// What a toast says when it passes on a reply's text. The client's own texts
// are sentences in both catalogues; a device's or the service's own text
// arrives as it was typed there ("no such file"): a failure or a success that
// reads so is shown as a sentence, with a capital and a full stop. A device
// refusal whose code the client knows is told in the client's own words, in
// the user's language, whatever the device wrote.
// code: the reply's code; level: a ToastLevel (notices pass as they are).
namespace ToastText {
QString of(int code, const QString& message, int level);
}
