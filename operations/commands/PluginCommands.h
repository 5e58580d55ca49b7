// The handlers of the commands that run a plug-in over the document: a
// transition, a colour filter and a selection modifier. Each looks its
// plug-in up in the catalogue and names the operation after it.
#pragma once

class DocCommandProcessor;
class DocOpSubmitter;

void InstallPluginCommands(DocCommandProcessor& processor, DocOpSubmitter& submitter);
