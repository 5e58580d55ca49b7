// The transport commands of the active animation window (212 to 218): each
// hands the window's transport its menu command; they change no content.
#pragma once

class DocCommandProcessor;

void InstallTransportCommands(DocCommandProcessor& processor);
