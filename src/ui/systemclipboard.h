#pragma once
// The clipboard port on the system clipboard.

#include "core/ports.h"

namespace zelmo {

class SystemClipboard : public Clipboard {
public:
    void setText(const QString &text) override;
};

} // namespace zelmo
