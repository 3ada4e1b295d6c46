#pragma once

#include "resources/functiongeneratoroptions.h"
#include "resources/resourcestate.h"

#include <optional>
#include <set>

// The stored form of a generator's options: the keys of its INI state and how each is read
// back. A restore takes the options as they stand and returns them with the stored values
// read over them; a stored value the module cannot take, text included, gives fresh's value
// instead, and one line on standard error names its key.

void storeChannelOptions(ResourceState &state, unsigned int ch,
                         const FunctionGeneratorChannelOptions &options);
void storeTriggerOptions(ResourceState &state, const FunctionGeneratorTriggerOptions &options);

FunctionGeneratorStandardFunction
restoredStandardFunction(const ResourceState &state, unsigned int ch,
                         const std::set<FunctionGeneratorStandardFunction> &supported,
                         FunctionGeneratorStandardFunction fresh);
FunctionGeneratorOutputOptions restoredOutputOptions(const ResourceState &state, unsigned int ch,
                                                     FunctionGeneratorOutputOptions options,
                                                     const FunctionGeneratorOutputOptions &fresh,
                                                     const std::set<unsigned int> &ranges);
FunctionGeneratorModulationOptions
restoredModulationOptions(const ResourceState &state, unsigned int ch,
                          FunctionGeneratorModulationOptions options,
                          const FunctionGeneratorModulationOptions &fresh);
FunctionGeneratorStartardFunctionOptions
restoredFunctionOptions(const ResourceState &state, unsigned int ch,
                        FunctionGeneratorStartardFunctionOptions options,
                        const FunctionGeneratorStartardFunctionOptions &fresh);
bool restoredChannelEnable(const ResourceState &state, unsigned int ch, bool fresh);
// reach: the generator's largest output range; a signal with a sample beyond it is refused.
FunctionGeneratorAWGOptions restoredAwgOptions(const ResourceState &state, unsigned int ch,
                                               FunctionGeneratorAWGOptions options, double reach);
// The stored choice when its file is an entry the waveform list keeps unseen (its folder cannot
// be seen in this run): to be stored again as it was. Empty otherwise.
FunctionGeneratorAWGOptions keptUnseenAwgOptions(const ResourceState &state, unsigned int ch);
FunctionGeneratorTriggerOptions restoredTriggerOptions(const ResourceState &state,
                                                       FunctionGeneratorTriggerOptions options);
// None when the mode is to stay as it is: an older state lacks the key.
std::optional<FunctionGeneratorMode> restoredMode(const ResourceState &state);

// The options of one standard function as the call that plays it carried them, written over
// what the generator held; the other functions' options were not sent and stay as held.
void takeFunctionOptions(FunctionGeneratorStartardFunctionOptions &held,
                         const FunctionGeneratorStartardFunctionOptions &sent,
                         FunctionGeneratorStandardFunction function);
