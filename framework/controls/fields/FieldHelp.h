// Context help asked inside a field goes to the field's parent as asked for
// the field window itself, so the parent's help table sees the field's id.
#pragma once

#include "platform/window.h"

// Sends the parent WM_HELP or MsgContextHelp (the message given) with a
// HELPINFO naming the field and the cursor position; answers the parent's
// answer.
LRESULT ForwardFieldHelp(HWND field, UINT message);
