// The handlers of the commands that submit a document operation needing no
// parameter record: the checks, the selection and the texts of each.
#pragma once

class DocCommandProcessor;
class DocOpSubmitter;

void InstallOperationCommands(DocCommandProcessor& processor, DocOpSubmitter& submitter);
