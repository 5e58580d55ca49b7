// The handlers of the commands that submit a document operation: the checks,
// the selection, the texts and the parameter record of each.
#pragma once

class DocCommandProcessor;
class DocOpSubmitter;

void InstallOperationCommands(DocCommandProcessor& processor, DocOpSubmitter& submitter);
