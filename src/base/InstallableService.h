#pragma once

namespace trevix
{

/** The one way from the library to what only the application can give it:
    windows, choosers, banners.

    Each service is an interface deriving from InstallableService<itself>. The
    application installs the real one at start; tests install scripted ones.
    With none installed the library shows nothing and carries on with the
    answer the service documents for that case (a cancel, a refusal).
*/
template <typename Service>
class InstallableService
{
public:
    virtual ~InstallableService() = default;

    /** The installed service, or nullptr. */
    static Service* getCurrent() noexcept                { return current(); }
    static void setCurrent (Service* service) noexcept   { current() = service; }

    /** Installs a service while it lives, then puts back the one before. */
    class ScopedInstall
    {
    public:
        explicit ScopedInstall (Service& service) noexcept
            : previous (getCurrent())
        {
            setCurrent (&service);
        }

        ~ScopedInstall() noexcept   { setCurrent (previous); }

        ScopedInstall (const ScopedInstall&) = delete;
        ScopedInstall& operator= (const ScopedInstall&) = delete;

    private:
        Service* previous;
    };

protected:
    InstallableService() = default;
    InstallableService (const InstallableService&) = default;
    InstallableService& operator= (const InstallableService&) = default;

private:
    static Service*& current() noexcept
    {
        static Service* service = nullptr;
        return service;
    }
};

} // namespace trevix
