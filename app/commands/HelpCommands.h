// The Help menu's own commands: the help file's contents and two of its
// topics, and the About box.
#pragma once

class AnimFrame;

// Whether the help file was found and the help components are usable.
bool HelpAvailable();
void OnHelpContents(AnimFrame& frame);
void OnHelpKeyboardShortcuts(AnimFrame& frame);
void OnHelpTroubleshooting(AnimFrame& frame);
void OnHelpAbout(AnimFrame& frame);
