// The handlers of the commands that run a plug-in over the document: a
// transition, a colour filter, a selection modifier and the frame export.
// Each looks its plug-in up in the catalogue.
#pragma once

class DocCommandProcessor;
class DocOpSubmitter;
class OverwriteQuestion;

// Without a question the export keeps every file that exists.
void InstallPluginCommands(DocCommandProcessor& processor, DocOpSubmitter& submitter,
                           OverwriteQuestion* question = nullptr);
