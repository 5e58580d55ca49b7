// The handlers of the frame, layer and selection commands whose operation
// takes a parameter record built from the command's own arguments.
#pragma once

class DocCommandProcessor;
class DocOpSubmitter;

void InstallFrameLayerCommands(DocCommandProcessor& processor, DocOpSubmitter& submitter);
