// The Window menu's commands on documents and their windows: another window
// on a document, closing the active window, minimising and restoring every
// window, and closing every document.
#pragma once

class DocCommandProcessor;

void InstallWindowCommands(DocCommandProcessor& processor);
