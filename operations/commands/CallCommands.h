// The handlers of the operation commands whose arguments come only with the
// call (frame lists, selections, records the caller built): each reads them
// in exactly the types its typed call passes and submits its operation.
#pragma once

class DocCommandProcessor;
class DocOpSubmitter;

void InstallCallCommands(DocCommandProcessor& processor, DocOpSubmitter& submitter);
