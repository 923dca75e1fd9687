#pragma once
#include <algorithm>
#include <functional>
#include <vector>

#include <QDropEvent>
#include <QMouseEvent>
#include <QObject>

#include "shipment_editor/views/TramoView.h"
#include "shipment_editor/views/ViewParts.h"

class QMenu;
struct Tramo;

// The section views of a container page or card: one view per section in
// stowing order on the host's section list, their mouse and drag events passed
// on as the host's own signals. Host derives from SectionViews<Host, View> and
// offers sectionList(), atualiza() and the signals sectionMouseDown,
// sectionMouseMoved, sectionDragOver and sectionDrop (connecting them wants
// the event types complete, hence the event headers).
template <class Host, class View>
class SectionViews {
public:
    // A view for the section, at the end of the list; refreshes.
    // refresh false: the caller refreshes once after adding several sections.
    View* addTramo(Tramo* tramo, bool refresh = true)
    {
        auto* view = new View(tramo, host().sectionList()->area(), 0, 0, sectionMenu_);
        wire(view);
        view->show();
        views_.push_back(view);
        if (refresh)
            host().atualiza();
        return view;
    }

    // A view at `position` of the list (-1 or past the end: the end) for the section
    // that source finds, known by id; refreshes unless told not to.
    View* insertSection(int position, unsigned long long id, TramoView::Source source, bool refresh = true)
    {
        auto* view = new View(nullptr, host().sectionList()->area(), 0, 0, sectionMenu_);
        view->setSource(std::move(source), id);
        if (bendLookup_)
            view->setBendSource([lookup = bendLookup_, id] { return lookup(id); });
        wire(view);
        view->show();
        if (position < 0 || position > static_cast<int>(views_.size()))
            position = static_cast<int>(views_.size());
        views_.insert(views_.begin() + position, view);
        if (refresh)
            host().atualiza();
        return view;
    }
    // Frees the view of the section known by id; refreshes unless told not to.
    void removeSection(unsigned long long id, bool refresh = true)
    {
        auto it = std::find_if(views_.begin(), views_.end(), [id](View* v) { return v->sectionId() == id; });
        if (it == views_.end())
            return;
        View* view = *it;
        views_.erase(it);
        view->hide();
        view->deleteLater();
        if (refresh)
            host().atualiza();
    }
    // Moves the view at fromPosition of source's list so that it stands at
    // toPosition of this list; refreshes neither.
    void moveView(Host* source, int fromPosition, int toPosition)
    {
        if (!source)
            return;
        SectionViews& from = *source;
        if (fromPosition < 0 || fromPosition >= static_cast<int>(from.views_.size()))
            return;
        View* view = from.views_[static_cast<size_t>(fromPosition)];
        from.views_.erase(from.views_.begin() + fromPosition);
        toPosition = std::clamp(toPosition, 0, static_cast<int>(views_.size()));
        views_.insert(views_.begin() + toPosition, view);
        if (&from != this) {
            QObject::disconnect(view, nullptr, source, nullptr);
            view->setParent(host().sectionList()->area());
            wire(view);
            view->show();
        }
    }
    View* viewOfId(unsigned long long id) const
    {
        for (View* v : views_)
            if (v->sectionId() == id)
                return v;
        return nullptr;
    }
    // Takes the section's view out of the list and frees it; refreshes.
    void removeTramo(const Tramo* tramo)
    {
        auto it = std::find_if(views_.begin(), views_.end(), [tramo](View* v) { return v->tramo() == tramo; });
        if (it == views_.end())
            return;
        View* view = *it;
        views_.erase(it);
        view->hide();
        view->deleteLater();
        host().atualiza();
    }

    // Moves the view at sourceIndex of source's list to targetIndex of this list
    // (-1: the end); both are refreshed.
    void moveTramo(Host* source, int sourceIndex, int targetIndex)
    {
        if (!source)
            return;
        SectionViews& from = *source;
        View* view = moveEntry(from.views_, sourceIndex, views_, targetIndex);
        if (view && &from != this) {
            QObject::disconnect(view, nullptr, source, nullptr);
            view->setParent(host().sectionList()->area());
            wire(view);
            view->show();
        }
        if (&from != this)
            source->atualiza();
        host().atualiza();
    }

    View* viewOf(const Tramo* tramo) const
    {
        for (View* v : views_)
            if (v->tramo() == tramo)
                return v;
        return nullptr;
    }

    const std::vector<View*>& views() const { return views_; }

protected:
    explicit SectionViews(QMenu* sectionMenu) : sectionMenu_(sectionMenu) {}
    ~SectionViews() = default;

private:
    Host& host() { return static_cast<Host&>(*this); }

    void wire(View* view)
    {
        Host* h = &host();
        QObject::connect(view, &TramoView::mouseDown, h, &Host::sectionMouseDown);
        QObject::connect(view, &TramoView::mouseMoved, h, &Host::sectionMouseMoved);
        QObject::connect(view, &TramoView::dragOver, h, &Host::sectionDragOver);
        QObject::connect(view, &TramoView::dragDrop, h, &Host::sectionDrop);
    }

    QMenu* sectionMenu_;

public:
    // Where the section views made from now on find a section's bend tests, by its id.
    using BendLookup = std::function<spoolmar::SectionBend(unsigned long long)>;
    void setBendLookup(BendLookup lookup) { bendLookup_ = std::move(lookup); }

private:
    BendLookup bendLookup_;
    std::vector<View*> views_;
};
