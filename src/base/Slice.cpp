/*
 * Converts a Slice to and from its document node and picks the shapes it is drawn with. Name, id
 * and enabled are properties. The inputRect, mask and outputPoints children hold one point child
 * per vertex, and the first and last also hold an orientation. flip, fixture and outputRect get no
 * node of their own.
 */
#include "base/Slice.h"
#include "base/Identifiers.h"

namespace trevix
{

namespace
{
    namespace ids = ModelIdentifiers;

    // Points keep their list order and are stored as doubles in x and y.
    juce::ValueTree pointsToTree (const juce::Identifier& type, const PointList& points)
    {
        juce::ValueTree node (type);

        for (auto& p : points)
        {
            juce::ValueTree point (ids::point);
            point.setProperty (ids::x, (double) p.x, nullptr);
            point.setProperty (ids::y, (double) p.y, nullptr);
            node.appendChild (point, nullptr);
        }

        return node;
    }

    // A hand-edited document may hold "inf", "nan" or "1e39": read them as the
    // setup readers do, as 0.
    float readFloat (const juce::var& value)
    {
        return toFiniteFloat ((double) value);
    }

    // Every child counts as a point, whatever its type, and each coordinate goes through
    // readFloat.
    PointList pointsFromTree (const juce::ValueTree& node)
    {
        PointList points;

        for (auto child : node)
            points.add ({ readFloat (child[ids::x]), readFloat (child[ids::y]) });

        return points;
    }
}

Slice Slice::fromValueTree (juce::ValueTree tree)
{
    Slice slice;
    slice.name = tree[ids::name].toString();
    slice.uniqueId = (juce::int64) tree[ids::uniqueId];
    slice.enabled = (bool) tree[ids::enabled];

    // A missing child comes back invalid: it has no children, so the list is empty, and its
    // orientation is read from an empty value.
    auto input = tree.getChildWithName (ids::inputRect);
    slice.inputOrientation = readFloat (input[ids::orientation]);
    slice.inputRect = pointsFromTree (input);

    slice.mask = pointsFromTree (tree.getChildWithName (ids::mask));

    auto output = tree.getChildWithName (ids::outputPoints);
    slice.outputOrientation = readFloat (output[ids::orientation]);
    slice.outputContour = pointsFromTree (output);

    return slice;
}

juce::ValueTree Slice::toValueTree() const
{
    juce::ValueTree tree (ids::slice);
    tree.setProperty (ids::name, name, nullptr);
    tree.setProperty (ids::uniqueId, uniqueId, nullptr);
    tree.setProperty (ids::enabled, enabled, nullptr);

    auto input = pointsToTree (ids::inputRect, inputRect);
    input.setProperty (ids::orientation, (double) inputOrientation, nullptr);
    tree.appendChild (input, nullptr);

    tree.appendChild (pointsToTree (ids::mask, mask), nullptr);

    // The output shape is stored, so a slice with only an output rectangle comes back with that
    // rectangle as its outputContour and an empty outputRect.
    auto output = pointsToTree (ids::outputPoints, getOutputShape());
    output.setProperty (ids::orientation, (double) outputOrientation, nullptr);
    tree.appendChild (output, nullptr);

    return tree;
}

juce::Point<float> Slice::getInputCentre() const
{
    // For points (0,0) and (10,4) at 0 and 2 the centre is (5,2). With one point (4,6), point 2
    // counts as the origin and gives (2,3).
    auto p0 = inputRect.size() > 0 ? inputRect.getReference (0) : juce::Point<float>();
    auto p2 = inputRect.size() > 2 ? inputRect.getReference (2) : juce::Point<float>();
    return p0 + (p2 - p0) * 0.5f;
}

PointList Slice::getInputShape() const
{
    return mask.isEmpty() ? inputRect : mask;
}

PointList Slice::getOutputShape() const
{
    return outputContour.isEmpty() ? outputRect : outputContour;
}

} // namespace trevix
