#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's fixed theme colours. */
namespace Palette
{
    inline const juce::Colour lightBlue        { 0xff19a9ff };
    inline const juce::Colour midBlue          { 0xff035180 };
    inline const juce::Colour darkBlue         { 0xff002033 };
    inline const juce::Colour paleBlue         { 0xff45baff };
    inline const juce::Colour orange           { 0xffff920b };
    inline const juce::Colour darkOrange       { 0xff331c00 };
    inline const juce::Colour windowBackground { 0xff16222d };
    inline const juce::Colour slate            { 0xff1c2c3a };
    inline const juce::Colour greyText         { 0xff99a8b7 };
    inline const juce::Colour skyBlue          { 0xff72cafd };
    inline const juce::Colour highlight        { 0xffffbc6a };
}
