#pragma once

namespace trevix
{

class SequenceModel;

/** Implemented by every view the model keeps informed. Each notification does
    nothing unless the view overrides it.
*/
class UpdateableComponent
{
public:
    virtual ~UpdateableComponent() = default;

    virtual void stepChanged() {}
    virtual void sequenceChanged() {}
    virtual void setupChanged() {}
    virtual void enabledChanged() {}

    void setModel (SequenceModel* newModel) noexcept    { model = newModel; }
    SequenceModel* getModel() const noexcept            { return model; }

protected:
    SequenceModel* model = nullptr;
};

} // namespace trevix
