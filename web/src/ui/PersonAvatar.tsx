// The avatar of a person in the workspace: the given picture, else this device's own photo, else the service's
// picture through the avatar cache, else initials; with the presence dot for active people.
import { createContext, useContext, useEffect, useState } from "react";
import type { Person } from "@orvanet/shared";
import { requestBase } from "../core/api/config";
import { avatarCacheGeneration, avatarKey, loadAvatarImage, type PictureLoader } from "../core/caches/avatar-cache";
import { usePresence } from "../core/caches/presence";
import { Avatar, type AvatarSize } from "./Avatar";

export interface AvatarSession {
  companyId: string;
  personId: string;
  /** Fetches a person's picture from the service for this session. */
  loadPicture: PictureLoader;
}

export interface AvatarContextValue {
  /** Pictures stored on this device, by person id (the record's `profilePhotos`). */
  profilePhotos?: Record<string, string>;
  session: AvatarSession | null;
}

export const AvatarContext = createContext<AvatarContextValue>({ session: null });

export interface PersonAvatarProps {
  person: Pick<Person, "id" | "name" | "deactivatedAt" | "avatarVersion"> | null | undefined;
  /** A picture address to show instead of any stored one. */
  src?: string | null;
  size?: AvatarSize;
  decorative?: boolean;
  className?: string;
  /** The name shown when the person is unknown. */
  fallbackName?: string;
}

function useServicePicture(
  person: PersonAvatarProps["person"],
  session: AvatarSession | null,
  wanted: boolean,
): string | null {
  const [image, setImage] = useState<string | null>(null);
  const personId = person?.id;
  const version = person?.avatarVersion ?? null;
  const usable = wanted && session !== null && person != null && person.deactivatedAt == null && version !== null;
  useEffect(() => {
    setImage(null);
    if (!usable || !session || !personId || version === null) return;
    let live = true;
    const generation = avatarCacheGeneration();
    const key = avatarKey(requestBase(), session.companyId, session.personId, personId, version);
    loadAvatarImage(key, personId, session.loadPicture).then(
      (picture) => {
        // A cache cleared while loading (access removed) must not show the old picture.
        if (live && generation === avatarCacheGeneration()) setImage(picture);
      },
      () => {
        if (live) setImage(null);
      },
    );
    return () => {
      live = false;
    };
  }, [usable, session?.companyId, session?.personId, session?.loadPicture, personId, version]);
  return image;
}

export function PersonAvatar({ person, src, size, decorative, className, fallbackName = "?" }: PersonAvatarProps) {
  const { profilePhotos, session } = useContext(AvatarContext);
  const own = person ? profilePhotos?.[person.id] : undefined;
  const service = useServicePicture(person, session, !src && !own);
  const activePerson = person && person.deactivatedAt == null ? person.id : undefined;
  const presence = usePresence(activePerson);
  return (
    <Avatar
      name={person?.name ?? fallbackName}
      src={src || own || service}
      size={size}
      presence={presence ?? null}
      decorative={decorative}
      className={className}
    />
  );
}
