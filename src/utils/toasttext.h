#pragma once

#include <QtCore/QString>

// What a toast says when it passes on a reply's text. The client's own texts
// are sentences in both catalogues; a device's or the service's own text
// arrives as it was typed there ("no such file"): a failure that reads so is
// shown as a sentence, with a capital and a full stop.
// level: a ToastLevel; successes and notices pass as they are.
namespace ToastText {
QString of(const QString& message, int level);
}
