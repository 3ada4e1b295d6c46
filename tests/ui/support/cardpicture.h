#pragma once

#include <QImage>
#include <QRect>

class PinnedViewMiniatureButton;
class QWidget;

// A card of the view-selection page as a person sees it: the card painted, the view's miniature
// that the painting pictured, and where in the card that picture lies, found by its outline.
struct CardPicture
{
    QImage card;
    // nullptr when the card pictured no miniature.
    QWidget *miniature = nullptr;
    // Empty when no outline of the miniature's size was found in the card.
    QRect place;
};

// Paints the card as the page does; the card lays its miniature out at the picture's size.
CardPicture paintCard(PinnedViewMiniatureButton *card);
