// replaced by the overlay sources
